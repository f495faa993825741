/*
 * Supplies the cells, column titles and column comparisons of one plug-in row to the generic list.
 */
#include "ui/ObjectAdapter.h"

ObjectAdapter::ObjectAdapter(int number, const wxString& fileName, const wxString& version)
    : m_number(number), m_fileName(fileName), m_version(version)
{
}

wxString ObjectAdapter::GetText(int column) const
{
    switch (column) {
    // Shown counting from 1: a stored number 0 appears as 1.
    case 0: return wxString::Format("%d", m_number + 1);
    case 1: return m_fileName;
    case 2: return m_version;
    default: return wxString();
    }
}

int ObjectAdapter::Compare(const ListObject* other, int column) const
{
    const auto* o = dynamic_cast<const ObjectAdapter*>(other);
    // A row of another class compares as equal in every column.
    if (o == nullptr)
        return 0;
    switch (column) {
    case 0: return m_number - o->m_number;
    // The comparison is case-sensitive, so "b.dll" sorts after "C.dll".
    case 1: return m_fileName.compare(o->m_fileName);
    case 2: return m_version.compare(o->m_version);
    default: return 0;
    }
}

wxString ObjectAdapter::GetColumnTitle(int column) const
{
    switch (column) {
    case 0: return "Nr";
    case 1: return "DLL";
    case 2: return "Version";
    default: return "unbekannt!";
    }
}
