#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

// Starts the real program offscreen with its settings redirected to a temporary folder, asks it
// to quit as a session manager would, and expects a clean exit.
TEST(ProgramSmoke, starts_and_quits_cleanly_on_request)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), home.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(QIX_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Past the deferred open events, the splash and the core start-up: none of them may end
    // the run on its own.
    QThread::msleep(3000);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended on its own";
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
