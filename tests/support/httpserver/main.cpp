// Serves one file at "/file" from a process of its own, so that a benchmark measures its client alone.
// Prints the file's address as its first line of output and stops when its standard input closes.

#include "HttpTestServer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    HttpTestServer server;
    server.serve("/file", { .file = QString::fromLocal8Bit(argv[1]) });
    std::printf("%s\n", server.url("/file").toEncoded().constData());
    std::fflush(stdout);
    // The server has its own thread; this one only waits to be told to stop.
    while (std::getchar() != EOF) { }
    return 0;
}
