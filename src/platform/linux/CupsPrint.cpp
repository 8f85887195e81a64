#include "platform/linux/CupsPrint.h"
#include "platform/linux/LinuxPlatform.h"

#include <cups/cups.h>

SpoolResult CupsSubmit(const SpoolRequest& request)
{
    SpoolResult result;
    // CUPS takes the queue's name; an instance only chooses saved options.
    const std::string queue = request.queue.substr(0, request.queue.find('/'));
    if (queue.empty()) {
        result.error = "no print queue";
        return result;
    }
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : request.options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    result.jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), request.file.c_str(),
                                  request.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (result.jobId <= 0) {
        result.jobId = 0;
        const char* text = cupsLastErrorString();
        result.error = text && *text ? text : ippErrorString(cupsLastError());
    }
    return result;
}

SpoolResult LinuxPlatform::SubmitPrintFile(const SpoolRequest& request)
{
    return CupsSubmit(request);
}
