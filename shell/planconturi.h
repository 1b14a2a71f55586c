#pragma once
// The chart of accounts as the editors that take an account check it: an account is taken only
// when the chart holds it, compared as every code is (without regard to case or trailing blanks).
#include <QString>

namespace platform::db { class Legatura; }

namespace shell {

// Empty when `cont` (trimmed) is an account of the chart; otherwise the refusal to show.
QString contInafaraPlanului(platform::db::Legatura &legatura, const QString &cont);

}  // namespace shell
