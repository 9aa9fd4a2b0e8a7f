/*
 * Writes arbitrary bytes as the files of one project folder, runs ProjectInspector::inspect on it
 * and aborts when the result breaks a rule, which the fuzzer records as a crash. Each run first
 * overwrites all the files, then inspects the folder and passes the result to plausible, which
 * holds the rules.
 */
#include "project/LineBreak.h"
#include "project/ProjectInspector.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

const QStringList fileNames = { "project.godot", ".gitmodules", "README.md", "LICENSE" };

void write(const QString& path, const std::string& bytes)
{
    // Truncate clears what the previous input left under the same name, and a failed open aborts,
    // so inspect does not see old contents.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), qint64(bytes.size())) < 0)
        std::abort();
}

bool isOneLine(const QString& text)
{
    return std::ranges::none_of(text, isLineBreak);
}

bool allOneLine(const QStringList& texts)
{
    return std::ranges::all_of(texts, isOneLine);
}

// What any input must give: every text comes from within one line, and the fallbacks leave nothing empty.
bool plausible(const ProjectInfo& info, const QString& projectDir)
{
    const bool submodulesOneLine = std::ranges::all_of(
        info.submodules, [](const Submodule& s) { return isOneLine(s.path) && isOneLine(s.url); });
    // The version is optional, so it is looked for among the features only when there is one.
    return info.repoRoot == projectDir && info.controls.size() <= 8 && info.usesCSharp == info.features.contains("C#")
        && (!info.godotVersion || info.features.contains(*info.godotVersion)) && !info.licenseName.isEmpty()
        && !info.copyright.isEmpty() && !info.tagline.isEmpty() && submodulesOneLine
        && allOneLine({ info.name, info.mainScene, info.licenseName, info.copyright, info.tagline })
        && allOneLine(info.features) && allOneLine(info.controls);
}

} // namespace

// The input is cut into the four files the inspector reads; one folder serves the whole run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    FuzzedDataProvider input(data, size);
    // The loop stops before the last name: that file takes whatever bytes the others left, so no
    // input is wasted.
    for (qsizetype i = 0; i + 1 < fileNames.size(); ++i)
        write(dir.path() + '/' + fileNames[i], input.ConsumeRandomLengthString(size));
    write(dir.path() + '/' + fileNames.last(), input.ConsumeRemainingBytesAsString());
    if (!plausible(ProjectInspector::inspect(dir.path()), dir.path()))
        std::abort();
    return 0;
}
