#include "project/ProjectInspector.h"

#include "project/Grapheme.h"
#include "project/LineBreak.h"
#include "project/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

namespace {

constexpr int deepestProjectFile = 5;
constexpr qsizetype maxControls = 8;

const QStringList licenceNames = { "LICENSE", "LICENSE.md", "LICENSE.txt", "COPYING" };
const QStringList readmeNames = { "README.md", "README", "readme.md" };

// Hidden and system entries included: on macOS "hidden" also covers a flag, and a FIFO or a dangling
// link is still an entry with a name.
constexpr QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Calls `visit` with each line until it returns false. Every break character ends a line on its own,
// so CR LF leaves an empty line between. Lines are visited in place: a file of nothing but breaks
// must not become millions of strings.
template<typename Visit> void forEachLine(QStringView text, Visit visit)
{
    for (const QChar* start = text.begin();;) {
        const QChar* end = std::find_if(start, text.end(), isLineBreak);
        if (!visit(QStringView(start, end)) || end == text.end())
            return;
        start = end + 1;
    }
}

template<typename Visit> void forEachTrimmedLine(QStringView text, Visit visit)
{
    forEachLine(text, [&](QStringView line) { return visit(trimmed(line)); });
}

bool lowerCaseContains(QStringView line, QStringView word)
{
    return line.toString().toLower().contains(word);
}

bool codePointLess(const QString& a, const QString& b)
{
    // UTF-16 order puts U+10000 and above before U+E000..U+FFFF; lifting the surrogates above the
    // rest of the BMP restores code-point order.
    const auto rank = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0xD800 ? u : u >= 0xE000 ? u - 0x800 : u + 0x2000;
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](QChar x, QChar y) { return rank(x) < rank(y); });
}

// Text that is not valid UTF-8 is unreadable, not repaired.
std::optional<QString> readText(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path);
    if (!bytes)
        return std::nullopt;
    // Stateless: a sequence cut off at the end is an error rather than state kept for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The first of `names` that can be read, each tried in the repository root before the project folder.
std::optional<QString> readFirst(const QStringList& names, const QString& repoRoot, const QString& projectDir)
{
    for (const QString& name : names) {
        for (const QString& folder : { repoRoot, projectDir }) {
            if (std::optional<QString> text = readText(folder + '/' + name))
                return text;
        }
    }
    return std::nullopt;
}

// Every run between a pair of double quotes, left to right; a backslash escapes nothing.
QStringList quoted(QStringView line)
{
    QStringList values;
    for (qsizetype open = line.indexOf(u'"'); open >= 0;) {
        const qsizetype close = line.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        values.append(line.sliced(open + 1, close - open - 1).toString());
        open = line.indexOf(u'"', close + 1);
    }
    return values;
}

qint64 decimalOrZero(QStringView text)
{
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(u"[+-]?[0-9]+"));
    bool inRange = false;
    const qint64 value = decimal.match(text.toString()).hasMatch() ? text.toLongLong(&inRange) : 0;
    return inRange ? value : 0;
}

void applyProjectLine(ProjectInfo& info, QStringView line)
{
    constexpr QStringView versionKey = u"config_version=";
    if (line.startsWith(versionKey)) {
        info.configVersion = decimalOrZero(line.sliced(versionKey.size()));
    } else if (line.startsWith(u"config/name=")) {
        info.name = quoted(line).value(0, info.name);
    } else if (line.startsWith(u"config/features=")) {
        info.features = quoted(line);
    } else if (line.startsWith(u"run/main_scene=")) {
        info.mainScene = quoted(line).value(0);
    }
}

void readProjectFile(ProjectInfo& info, const QString& projectDir)
{
    if (const std::optional<QString> text = readText(projectDir + "/project.godot")) {
        forEachTrimmedLine(*text, [&](QStringView line) {
            applyProjectLine(info, line);
            return true;
        });
    }
}

std::optional<QString> engineVersion(const QStringList& features)
{
    const auto tag = std::ranges::find_if(features, ProjectInfo::isEngineVersion);
    return tag == features.end() ? std::nullopt : std::optional(*tag);
}

QString repositoryRoot(const QString& projectDir)
{
    for (const QString& folder : { projectDir, QFileInfo(projectDir).path() }) {
        if (QFileInfo::exists(folder + "/.gitmodules"))
            return folder;
    }
    return projectDir;
}

// Both sides of the first "=", trimmed; nothing when either side is empty.
std::optional<std::pair<QStringView, QStringView>> keyAndValue(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0 || equals == line.size() - 1)
        return std::nullopt;
    return std::pair(trimmed(line.first(equals)), trimmed(line.sliced(equals + 1)));
}

// The pending path survives each "url", so a url without a path of its own takes the previous one.
QList<Submodule> submodules(QStringView gitmodules)
{
    QList<Submodule> result;
    QString path;
    forEachTrimmedLine(gitmodules, [&](QStringView line) {
        if (const auto entry = keyAndValue(line)) {
            if (entry->first == u"path")
                path = entry->second.toString();
            else if (entry->first == u"url")
                result.append({ path, entry->second.toString() });
        }
        return true;
    });
    return result;
}

QStringList addonNames(const QString& projectDir)
{
    QStringList names = QDir(projectDir + "/addons").entryList(everyEntry, QDir::Unsorted);
    names.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    std::ranges::sort(names, codePointLess);
    return names;
}

void readLicence(ProjectInfo& info, QStringView licence)
{
    std::optional<QStringView> title;
    forEachTrimmedLine(licence, [&](QStringView line) {
        if (line.isEmpty())
            return true;
        if (!title)
            title = line;
        if (!lowerCaseContains(line, u"copyright"))
            return true;
        info.copyright = line.toString();
        return false;
    });
    if (title)
        info.licenseName = title->toString();
}

// Headings, badges, HTML, tables, list items, quotes and code fences are not prose.
bool isProse(QStringView line)
{
    static constexpr QStringView markup = u"#![<|-*>`";
    if (line.isEmpty())
        return false;
    const QStringView first = Grapheme::firstCluster(line);
    return !(first.size() == 1 && markup.contains(first.front()));
}

std::optional<QString> tagline(QStringView readme)
{
    std::optional<QString> found;
    forEachTrimmedLine(readme, [&](QStringView line) {
        if (isProse(line))
            found = line.toString();
        return !found;
    });
    return found;
}

std::optional<QStringView> listEntry(QStringView line)
{
    const QStringView marker = Grapheme::firstCluster(line);
    if (marker != u"-" && marker != u"*")
        return std::nullopt;
    return trimmed(line.sliced(marker.size()));
}

// The list items under the first heading that mentions controls, up to the next heading.
QStringList controls(QStringView readme)
{
    QStringList entries;
    bool inSection = false;
    forEachTrimmedLine(readme, [&](QStringView line) {
        if (line.startsWith(u'#')) {
            if (inSection)
                return false;
            inSection = lowerCaseContains(line, u"control");
        } else if (inSection && !line.isEmpty()) {
            if (const std::optional<QStringView> entry = listEntry(line))
                entries.append(entry->toString());
        }
        return entries.size() < maxControls;
    });
    return entries;
}

void readReadme(ProjectInfo& info, QStringView readme)
{
    info.tagline = tagline(readme).value_or(info.tagline);
    info.controls = controls(readme);
}

struct Found
{
    QString folder;
    int depth = 0;
};

// Depth first in listing order; `depth` is that of the entries inside `folder`. Once something is found,
// nothing in the same folder and no folder whose entries could not lie shallower is listed any more,
// so only a shallower find replaces it.
void walk(const QString& folder, int depth, std::optional<Found>& best)
{
    if (best && depth >= best->depth)
        return;
    QDirIterator entries(folder, everyEntry);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.fileName().startsWith(u'.'))
            continue;
        if (entry.fileName() == u"project.godot") {
            best = Found { folder, depth };
            return;
        }
        if (depth < deepestProjectFile && entry.isDir() && !entry.isSymLink())
            walk(entry.filePath(), depth + 1, best);
    }
}

} // namespace

namespace ProjectInspector {

std::optional<QString> findProject(const QString& folder)
{
    // A link in the folder's place is not followed either: it would make a project elsewhere the one installed.
    if (QFileInfo(folder).isSymLink())
        return std::nullopt;
    std::optional<Found> best;
    walk(QDir::cleanPath(folder), 1, best);
    return best ? std::optional(best->folder) : std::nullopt;
}

ProjectInfo inspect(const QString& projectDir)
{
    const QString dir = QDir(projectDir).absolutePath();
    ProjectInfo info;
    readProjectFile(info, dir);
    info.usesCSharp = info.features.contains(u"C#");
    info.godotVersion = engineVersion(info.features);
    info.repoRoot = repositoryRoot(dir);
    if (const std::optional<QString> gitmodules = readText(info.repoRoot + "/.gitmodules"))
        info.submodules = submodules(*gitmodules);
    info.addons = addonNames(dir);
    if (const std::optional<QString> licence = readFirst(licenceNames, info.repoRoot, dir))
        readLicence(info, *licence);
    if (const std::optional<QString> readme = readFirst(readmeNames, info.repoRoot, dir))
        readReadme(info, *readme);
    return info;
}

} // namespace ProjectInspector
