// The single-instance lock: held for the life of the process, released by the kernel.

#include "platform/os/namedmutex.h"
#include "platform/os/oserror.h"
#include "support/testenvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using os::NamedMutex;

TEST(NamedMutexTest, SecondCreationFindsItExisting)
{
    EXPECT_EQ(NamedMutex::createOwned(QStringLiteral("mutex-test-1")), NamedMutex::Result::Created);
    EXPECT_EQ(NamedMutex::createOwned(QStringLiteral("mutex-test-1")), NamedMutex::Result::AlreadyExists);
    EXPECT_EQ(NamedMutex::createOwned(QStringLiteral("mutex-test-2")), NamedMutex::Result::Created);
    EXPECT_TRUE(NamedMutex::lockFolder().startsWith(testsupport::testRoot()));
}

TEST(NamedMutexTest, NamesThatCouldEscapeTheLockFolderAreRefused)
{
    for (const QString& name : {QString(), QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
        EXPECT_THROW(NamedMutex::createOwned(name), os::OsError) << name.toStdString();
    }
}

TEST(NamedMutexTest, HeldByAnotherProcessUntilItDies)
{
    const QString name = QStringLiteral("mutex-test-process");
    const QString file = NamedMutex::lockFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
    QProcess holder;
    // The holder process takes the lock on its own descriptor and then becomes the sleep, so
    // killing it ends the only holder.
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 9>\"$1\" && flock -x 9 && exec sleep 30"),
                  QStringLiteral("sh"), file});
    ASSERT_TRUE(holder.waitForStarted());
    // Wait until the other process holds the lock.
    for (int i = 0; i < 100 && !QFileInfo::exists(file); ++i) {
        QThread::msleep(20);
    }
    QThread::msleep(200);
    EXPECT_EQ(NamedMutex::createOwned(name), NamedMutex::Result::AlreadyExists);
    holder.kill();
    holder.waitForFinished();
    bool created = false;
    for (int i = 0; i < 100 && !created; ++i) {
        created = NamedMutex::createOwned(name) == NamedMutex::Result::Created;
        if (!created) {
            QThread::msleep(50);
        }
    }
    EXPECT_TRUE(created);
}
