/*
 * Packs and unpacks the call arguments that are more than plain values: the connection pointer and
 * the left-out marker.
 */
#include "platform/reports/reportcomponent.h"

#include "platform/db/legatura.h"

namespace platform::reports {

QVariant argumentLegatura(platform::db::Legatura *legatura)
{
    return QVariant::fromValue(legatura);
}

platform::db::Legatura *legaturaDin(const QVariant &value)
{
    // The type must match exactly; a value merely convertible to the pointer gives nullptr.
    return value.canConvert<platform::db::Legatura *>() && value.metaType() == QMetaType::fromType<platform::db::Legatura *>()
               ? value.value<platform::db::Legatura *>()
               : nullptr;
}

bool esteOmis(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Omitted>();
}

}  // namespace platform::reports
