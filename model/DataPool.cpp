#include "model/DataPool.h"

void CDataPool::GetDeviceImage(uint8_t*, uint32_t& length)
{
    length = 0;
}

bool CDataPool::SetDeviceImage(const uint8_t*, uint32_t)
{
    return true;
}
