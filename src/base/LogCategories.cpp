/*
 * Defines the logging categories, each enabled from info level upwards by default.
 */
#include "base/LogCategories.h"

Q_LOGGING_CATEGORY(lcDownloads, "tarvel.downloads", QtInfoMsg)
Q_LOGGING_CATEGORY(lcInstall, "tarvel.install", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProcesses, "tarvel.processes", QtInfoMsg)
Q_LOGGING_CATEGORY(lcModel, "tarvel.model", QtInfoMsg)
