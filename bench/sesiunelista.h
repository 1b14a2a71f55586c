#pragma once
// The session the list benchmarks run their windows in: the main window holds the connection,
// computer "PC1" in year 2009 (working date its last day), a screen 15,360 twips wide.
#include "platform/db/legatura.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <QDate>
#include <memory>

namespace bench {

inline void puneSesiuneaListelor(std::unique_ptr<platform::db::Legatura> legatura)
{
    aMdiAlba::instance().setLegatura(std::move(legatura));
    ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
    ModulSubrutine::Sesiune().AnLucru = 2009;
    ModulSubrutine::Sesiune().DataLucru = QDate(2009, 12, 31);
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
}

}  // namespace bench
