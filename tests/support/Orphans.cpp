/*
 * Makes this process the new parent of programs whose own parent dies, and later reaps them one by
 * one. The pids come from the kernel's children lists under /proc.
 */
#include "Orphans.h"

#include "TestFiles.h"

#include <QDir>
#include <QList>
#include <QString>

#include <chrono>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Orphans {

namespace {

QList<pid_t> childrenOf(pid_t process)
{
    QList<pid_t> children;
    // The kernel keeps a children list for each thread, so the lists of all tasks together give
    // the children of the process.
    const QString tasks = QString("/proc/%1/task").arg(process);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray listed = TestFiles::contentOf(tasks + '/' + task + "/children");
        for (const QByteArray& child : listed.simplified().split(' '))
            if (!child.isEmpty())
                children.append(child.toInt());
    }
    return children;
}

} // namespace

void adopt()
{
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        qFatal("cannot adopt the programs that killed children leave behind");
}

void waitForAll()
{
    using namespace std::chrono_literals;
    for (const pid_t orphan : childrenOf(::getpid())) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The result 0 means the program still runs; its pid (now reaped) or -1 ends the loop.
        while (::waitpid(orphan, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                qFatal("the killed child's program %d did not end", orphan);
            std::this_thread::sleep_for(2ms);
        }
    }
}

} // namespace Orphans
