#pragma once
// Called first in every benchmark's main, before its application object: the windows a bench
// opens are drawn off screen, so a bench runs the same on a terminal without a display, on a
// build machine and on a desktop (where no window flashes up while it times). A platform the
// caller names in QT_QPA_PLATFORM is kept.
#include <QByteArray>
#include <QtGlobal>

namespace bench {

inline void desenFaraEcran()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench
