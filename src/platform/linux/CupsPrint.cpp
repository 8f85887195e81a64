#include "platform/linux/CupsPrint.h"
#include "platform/linux/LazyLibrary.h"
#include "platform/linux/LinuxPlatform.h"

#include <cups/cups.h>

namespace {

// libcups (and the TLS and Kerberos libraries behind it) is loaded at the
// first print job.
TLazyLibrary& Cups()
{
    static TLazyLibrary library("libcups.so.2");
    return library;
}

} // namespace

SpoolResult CupsSubmit(const SpoolRequest& request)
{
    SpoolResult result;
    // CUPS takes the queue's name; an instance only chooses saved options.
    const std::string queue = request.queue.substr(0, request.queue.find('/'));
    if (queue.empty()) {
        result.error = "no print queue";
        return result;
    }
    auto* addOption = Cups().Function<decltype(cupsAddOption)>("cupsAddOption");
    auto* printFile = Cups().Function<decltype(cupsPrintFile2)>("cupsPrintFile2");
    auto* freeOptions = Cups().Function<decltype(cupsFreeOptions)>("cupsFreeOptions");
    auto* lastErrorString = Cups().Function<decltype(cupsLastErrorString)>("cupsLastErrorString");
    auto* lastError = Cups().Function<decltype(cupsLastError)>("cupsLastError");
    auto* errorString = Cups().Function<decltype(ippErrorString)>("ippErrorString");
    if (!addOption || !printFile || !freeOptions || !lastErrorString || !lastError || !errorString) {
        result.error = std::string("the printing library ") + Cups().Name() + " cannot be loaded";
        return result;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : request.options)
        count = addOption(name.c_str(), value.c_str(), count, &options);
    result.jobId = printFile(CUPS_HTTP_DEFAULT, queue.c_str(), request.file.c_str(),
                             request.title.c_str(), count, options);
    freeOptions(count, options);
    if (result.jobId <= 0) {
        result.jobId = 0;
        const char* text = lastErrorString();
        result.error = text && *text ? text : errorString(lastError());
    }
    return result;
}

SpoolResult LinuxPlatform::SubmitPrintFile(const SpoolRequest& request)
{
    return CupsSubmit(request);
}
