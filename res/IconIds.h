#pragma once
// Resource ids of the icons that list rows name by id, in the program's
// classic numbering.

namespace IconId {
constexpr unsigned SystemAddress = 179;  // the rows of the panels' system addresses
}
