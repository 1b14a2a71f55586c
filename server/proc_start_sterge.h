#pragma once
// The deletion body of Start (operations 11 and 12): see proc_start.h for the rules.
#include <QString>

namespace platform::db { class Legatura; }

namespace server {

class ApelProcedura;

// Deletes the stored document named by the call's Document and ec for `calculator`; returns
// Start's answer (0 done or nothing to delete, 1 stale lock purged, 7 in use or not deletable,
// 11 paid by another document).
int stergeDocumentStocat(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator,
                         int operatie);

}  // namespace server
