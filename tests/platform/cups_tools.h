// The private scheduler's queue "FWK-Test" as the tests see it: its jobs (ipptool) and the file it writes.
#pragma once

#include "tests/platform/pdf_tools.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QThread>
#include <QUrl>

#include <optional>
#include <vector>

namespace cupstools {

inline const QString QueueName = QStringLiteral("FWK-Test");

struct TQueuedJob {
    int Id = 0;
    QString Name;
    int Copies = 0;
    QString State;
};

// The lines ipptool gives for a test file of this folder on the queue, its head first; empty when it failed.
inline QStringList askQueue(const QString& TestFile)
{
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    const QString uri = QStringLiteral("ipp://") + QString::fromLatin1(QUrl::toPercentEncoding(socket))
                        + QStringLiteral("/printers/") + QueueName;
    const QString testFile = qEnvironmentVariable("FWK_PRINTUI_TESTS") + QLatin1Char('/') + TestFile;
    const auto out = pdftools::run(QStringLiteral("ipptool"), {QStringLiteral("-c"), uri, testFile});
    if (!out) {
        ADD_FAILURE() << "ipptool (cups-ipp-utils) fehlt oder fragt vergebens: " << uri.toStdString();
        return {};
    }
    return QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The queue's jobs as the scheduler lists them (ipptool, get-jobs.test).
inline std::vector<TQueuedJob> queuedJobs()
{
    std::vector<TQueuedJob> jobs;
    const QStringList lines = askQueue(QStringLiteral("get-jobs.test"));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(','));
        if (f.size() == 4)
            jobs.push_back(TQueuedJob{f[0].toInt(), f[1], f[2].toInt(), f[3]});
    }
    return jobs;
}

inline bool finished(const TQueuedJob& Job)
{
    return Job.State == QLatin1String("completed") || Job.State == QLatin1String("aborted")
           || Job.State == QLatin1String("canceled");
}

// The jobs of that title once the scheduler is done with Count of them (30 s at most); fewer when they never came.
inline std::vector<TQueuedJob> finishedJobs(const QString& Title, size_t Count)
{
    std::vector<TQueuedJob> done;
    for (int attempt = 0; attempt < 300; ++attempt) {
        done.clear();
        for (const TQueuedJob& job : queuedJobs())
            if (job.Name == Title && finished(job))
                done.push_back(job);
        if (done.size() >= Count)
            return done;
        QThread::msleep(100);
    }
    return done;
}

// The job of that title once the scheduler is done with it (30 s at most).
inline std::optional<TQueuedJob> finishedJob(const QString& Title)
{
    const std::vector<TQueuedJob> jobs = finishedJobs(Title, 1);
    return jobs.empty() ? std::nullopt : std::optional<TQueuedJob>(jobs.front());
}

inline QString uniqueTitle(const QString& What)
{
    return What + QLatin1Char(' ') + QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The file the queue writes every job into (the last job's document).
inline QString arrivedFile()
{
    return qEnvironmentVariable("FWK_CUPS_DIR") + QStringLiteral("/FWK-Test.pdf");
}

// The options the last job of that title was given, as the scheduler keeps them: "number-up", "job-priority" and
// "print-color-mode" with their values (get-job-options.test).
inline QMap<QString, QString> jobOptions(const QString& Title)
{
    QMap<QString, QString> options;
    const QStringList lines = askQueue(QStringLiteral("get-job-options.test"));
    const QStringList names = lines.value(0).split(QLatin1Char(','));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList values = lines[i].split(QLatin1Char(','));
        if (values.value(0) != Title || values.size() != names.size())
            continue;
        options.clear();
        for (int k = 1; k < names.size(); ++k)
            options.insert(names[k], values[k]);
    }
    return options;
}

} // namespace cupstools
