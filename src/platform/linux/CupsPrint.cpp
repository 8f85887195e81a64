/*
 * Submits a PDF held in memory to a CUPS queue as one job, through libcups functions looked up at
 * run time. The job is created first, then the document is streamed into it and finished, and last
 * the hand-over is committed. Once the job exists, each failure goes through one cancel step, so
 * that no half-sent or abandoned job is left to print. The job number reaches the result only
 * after the commit.
 */
#include "platform/linux/CupsPrint.h"
#include "platform/linux/LazyLibrary.h"
#include "platform/linux/LinuxPlatform.h"

#include <cups/cups.h>

#include <algorithm>

namespace {

// libcups (and the TLS and Kerberos libraries behind it) is loaded at the
// first print job.
TLazyLibrary& Cups()
{
    static TLazyLibrary library("libcups.so.2");
    return library;
}

// The functions of libcups that a job takes.
struct TCupsApi {
    decltype(cupsAddOption)* addOption;
    decltype(cupsFreeOptions)* freeOptions;
    decltype(cupsCreateJob)* createJob;
    decltype(cupsStartDocument)* startDocument;
    decltype(cupsWriteRequestData)* writeRequestData;
    decltype(cupsFinishDocument)* finishDocument;
    decltype(cupsCancelJob2)* cancelJob;
    decltype(cupsLastErrorString)* lastErrorString;
    decltype(cupsLastError)* lastError;
    decltype(ippErrorString)* errorString;
    decltype(httpStatus)* httpStatusString;

    // One missing function counts as a missing library, so a job never starts with calls it could
    // not finish or cancel.
    bool Complete() const
    {
        return addOption && freeOptions && createJob && startDocument && writeRequestData &&
               finishDocument && cancelJob && lastErrorString && lastError && errorString &&
               httpStatusString;
    }
};

// Looked up once, even when several print threads arrive together. A failed load is remembered as
// well: later jobs get the same incomplete table.
const TCupsApi& CupsApi()
{
    static const TCupsApi api{
        Cups().Function<decltype(cupsAddOption)>("cupsAddOption"),
        Cups().Function<decltype(cupsFreeOptions)>("cupsFreeOptions"),
        Cups().Function<decltype(cupsCreateJob)>("cupsCreateJob"),
        Cups().Function<decltype(cupsStartDocument)>("cupsStartDocument"),
        Cups().Function<decltype(cupsWriteRequestData)>("cupsWriteRequestData"),
        Cups().Function<decltype(cupsFinishDocument)>("cupsFinishDocument"),
        Cups().Function<decltype(cupsCancelJob2)>("cupsCancelJob2"),
        Cups().Function<decltype(cupsLastErrorString)>("cupsLastErrorString"),
        Cups().Function<decltype(cupsLastError)>("cupsLastError"),
        Cups().Function<decltype(ippErrorString)>("ippErrorString"),
        Cups().Function<decltype(httpStatus)>("httpStatus"),
    };
    return api;
}

// The scheduler's last answer in its own words.
std::string LastError(const TCupsApi& cups)
{
    // The text may be null or empty; the status code's standard wording then stands in.
    const char* text = cups.lastErrorString();
    return text && *text ? text : cups.errorString(cups.lastError());
}

} // namespace

SpoolResult CupsSubmit(const SpoolRequest& request)
{
    SpoolResult result;
    // CUPS takes the queue's name; an instance only chooses saved options.
    const std::string queue = request.queue.substr(0, request.queue.find('/'));
    // "office/draft" leaves "office"; an empty name or "/draft" leaves nothing and is refused
    // before libcups is loaded.
    if (queue.empty()) {
        result.error = "no print queue";
        return result;
    }
    const TCupsApi& cups = CupsApi();
    if (!cups.Complete()) {
        result.error = std::string("the printing library ") + Cups().Name() + " cannot be loaded";
        return result;
    }

    // The document goes to the scheduler straight from memory: a full or
    // limited temporary folder cannot cut it short. Each libcups call on
    // CUPS_HTTP_DEFAULT uses this thread's own connection.
    cups_option_t* options = nullptr;
    int count = 0;
    // addOption may move the array and returns the new count, so both carry over to the next call.
    for (const auto& [name, value] : request.options)
        count = cups.addOption(name.c_str(), value.c_str(), count, &options);
    const int job = cups.createJob(CUPS_HTTP_DEFAULT, queue.c_str(), request.title.c_str(), count, options);
    // libcups allocated the options; freeing them before the job number is checked covers both
    // outcomes.
    cups.freeOptions(count, options);
    if (job <= 0) {
        result.error = LastError(cups);
        return result;
    }
    // The reason is taken by value: LastError is read before cancelJob replaces the last status.
    // jobId stays 0, so the result counts as not accepted.
    auto cancel = [&](std::string why) {
        cups.cancelJob(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        result.error = std::move(why);
        return result;
    };
    // Spares sending a document nobody waits for; the binding decision is the commit at the end.
    if (request.handover && request.handover->IsAbandoned())
        return cancel("abandoned");

    http_status_t status = cups.startDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job,
                                              request.title.c_str(), "application/pdf", 1);
    constexpr size_t Chunk = 64 * 1024;
    // 150000 bytes go out as 65536, 65536 and 18928. Any status but "continue" stops the loop, and
    // an empty document skips it.
    for (size_t at = 0; status == HTTP_STATUS_CONTINUE && at < request.document.size(); at += Chunk) {
        const size_t size = std::min(Chunk, request.document.size() - at);
        status = cups.writeRequestData(CUPS_HTTP_DEFAULT, request.document.data() + at, size);
    }
    if (status != HTTP_STATUS_CONTINUE) {
        const std::string why = cups.httpStatusString(status);
        // Ends the request already begun on this thread's connection, before the cancel sends
        // another over it.
        cups.finishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
        return cancel(why);
    }
    // Codes up to this one are all successes, some with remarks such as ignored attributes; only
    // higher ones are failures.
    if (cups.finishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return cancel(LastError(cups));
    // Commit comes last because from then on Abandon returns false. If the window gave up during
    // the transfer, Commit fails and the complete job is cancelled.
    if (request.handover && !request.handover->Commit())
        return cancel("abandoned");
    result.jobId = job;
    return result;
}

SpoolResult LinuxPlatform::SubmitPrintFile(const SpoolRequest& request)
{
    return CupsSubmit(request);
}
