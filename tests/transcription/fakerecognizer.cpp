// Stands in for qixwhisper where the real recognizer cannot be made to fail on purpose. It takes
// the recognizer's command line and, after it, what to do:
//   --say TEXT     print TEXT and a line feed (any number of times)
//   --say-env NAME print "NAME=value" from its environment, "NAME unset" without it
//   --write FILE   copy FILE byte for byte to the -o file
//   --exit N       exit with N (default 0)
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QString output;
    QString source;
    int exitCode = 0;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        const QString &value = arguments.at(i + 1);
        if (option == QLatin1String("-o")) {
            output = value;
        } else if (option == QLatin1String("--write")) {
            source = value;
        } else if (option == QLatin1String("--exit")) {
            exitCode = value.toInt();
        } else if (option == QLatin1String("--say-env")) {
            const QByteArray name = value.toUtf8();
            const QByteArray line = qEnvironmentVariableIsSet(name.constData())
                                        ? name + '=' + qgetenv(name.constData())
                                        : name + " unset";
            std::fputs(line.constData(), stdout);
            std::fputs("\n", stdout);
            std::fflush(stdout);
        } else if (option == QLatin1String("--say")) {
            std::fputs(value.toUtf8().constData(), stdout);
            std::fputs("\n", stdout);
            std::fflush(stdout);
        } else {
            continue;
        }
        ++i;
    }
    if (!source.isEmpty()) {
        QFile in(source);
        QFile out(output);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return 70;
        out.write(in.readAll());
    }
    return exitCode;
}
