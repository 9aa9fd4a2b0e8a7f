#pragma once

#include <QLoggingCategory>

// Silent below info by default; QT_LOGGING_RULES="tarvel.*=true" traces a run step by step.
Q_DECLARE_LOGGING_CATEGORY(lcDownloads)
Q_DECLARE_LOGGING_CATEGORY(lcInstall)
Q_DECLARE_LOGGING_CATEGORY(lcProcesses)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
