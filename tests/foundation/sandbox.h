// A test fixture whose home, configuration and data folders are a fresh temporary folder; the program's folder
// values come back afterwards.
#pragma once

#include "foundation/zentral.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Points HOME and the XDG folders at a fresh temporary folder for each test and puts the old
// values back afterwards. SetUp must run before Path or MakeFolder is used, since both build on
// the folder it creates, so a derived fixture calls it first and the base TearDown last. TearDown
// restores the variables and then deletes the folder with all its content.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(FDir->isValid());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            FSaved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", Path("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("home/.config").toUtf8());
        qputenv("XDG_DATA_HOME", Path("home/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", Path("home/.cache").toUtf8());
        // Only the configuration folder is created; the data and cache folders are named but do
        // not exist yet.
        QDir().mkpath(Path("home/.config"));
    }

    void TearDown() override
    {
        for (const auto& saved : FSaved) {
            // qgetenv returns an empty value both for an unset and for an empty variable, so the
            // flag decides whether to set or to remove it.
            if (saved.Set)
                qputenv(saved.Name, saved.Value);
            else
                qunsetenv(saved.Name);
        }
        FSaved.clear();
        FDir.reset();
    }

    // A path inside the sandbox.
    QString Path(const QString& relative) const { return FDir->path() + QLatin1Char('/') + relative; }

    QString MakeFolder(const QString& relative) const
    {
        QDir().mkpath(Path(relative));
        // The result ends in a slash, so a file name can be appended directly.
        return Path(relative) + QLatin1Char('/');
    }

    void WriteFile(const QString& fileName, const QByteArray& content) const
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray ReadFile(const QString& fileName)
    {
        QFile file(fileName);
        // A file that cannot be opened reads like an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    struct TSavedVar {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    std::unique_ptr<QTemporaryDir> FDir;
    QList<TSavedVar> FSaved;
    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test, including what a derived fixture does in its own SetUp and TearDown.
    const TFolderGuard FFolders;
};
