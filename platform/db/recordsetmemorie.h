#pragma once
// A recordset that lives only in memory, as the print routines build them: the fields appended
// in order by name, type and defined size, then opened with neither source nor connection.
//     auto rs = recordsetInMemorie({{"Unitatea", adChar, 100}, {"Pret", adDouble, 0}});
#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"

#include <initializer_list>
#include <memory>

namespace platform::db {

struct CampInMemorie {
    const char *nume;
    int tip;
    int marime;
};

inline std::shared_ptr<Recordset> recordsetInMemorie(std::initializer_list<CampInMemorie> campuri)
{
    auto rs = std::make_shared<Recordset>();
    for (const CampInMemorie &c : campuri)
        rs->Fields().Append(QString::fromLatin1(c.nume), c.tip, c.marime);
    rs->Open();
    return rs;
}

}  // namespace platform::db
