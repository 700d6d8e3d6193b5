/*
 * Copies the arguments into Qt strings, wraps the three standard C streams in QFile objects and
 * passes both to RunCli, whose result becomes the exit code.
 */
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "cli/CliCommands.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication app(argc, argv);
    QFile out, err, in;
    // Unbuffered: progress and questions must show before the work or the answer.
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !in.open(stdin, QIODevice::ReadOnly))
        return zel::kCliFailed;
    // Redirecting stdout alone changes neither flag: only stderr and stdin are asked whether they
    // are a terminal.
    zel::CliStreams io{out, err, in, isatty(fileno(stderr)) != 0, isatty(fileno(stdin)) != 0};
    return zel::RunCli(args, io);
}
