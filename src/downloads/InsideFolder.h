#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The files of one folder, each reached from it without passing a symbolic link, so that a path read from an archive
// or a manifest never leads out of the folder. Every folder on the way is opened from the one above it, refusing a
// link, and the folders of the last path stay open: paths in sorted order cost one look at the file each.
class InsideFolder
{
public:
    explicit InsideFolder(QString folder);
    ~InsideFolder();
    InsideFolder(const InsideFolder&) = delete;
    InsideFolder& operator=(const InsideFolder&) = delete;

    const QString& path() const { return m_folder; }

    // A path that stays inside any folder: relative, separated by "/", without empty, "." or ".." components.
    static bool plainRelative(const QString& relative);

    // The size of the regular file at `relative`; nothing when the path is not plain, or the file or a folder on the
    // way is missing, a link or something else.
    std::optional<qint64> fileSize(const QString& relative);
    // Opens that file for reading, without blocking; the reason when it cannot be.
    std::optional<QString> open(QFile& file, const QString& relative);

private:
    struct OpenFolder
    {
        QByteArray name;
        int descriptor;
    };

    // The descriptor of the folder holding `relative`, and the file's name in it; -1 when it cannot be reached.
    int folderOf(const QString& relative, QByteArray& fileName);
    void closeFrom(qsizetype depth);

    QString m_folder;
    // From the folder itself down to the folder of the last path, whose path below the folder this is.
    QList<OpenFolder> m_open;
    QByteArray m_openPath;
};
