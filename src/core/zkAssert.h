#pragma once
// Assertion failures of the program's own library units (zkFile, zkTTF, zkEuro, ...).
// They are ordinary exceptions: they end the operation that raised them and
// reach the application's error report, the program goes on.
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

class EAssertionFailed : public std::runtime_error {
public:
    // Message: "<check> (<unit>, Zeile <line>)".
    EAssertionFailed(const std::string& check, const std::string& unit, int line);

    const std::string& Check() const { return check_; }
    const std::string& Unit() const { return unit_; }
    int Line() const { return line_; }

private:
    std::string check_;
    std::string unit_;
    int line_;
};

// Throws EAssertionFailed; `unit` names the source unit that made the check.
[[noreturn]] void AssertionFailed(const std::string& check, const char* unit, int line);

// Checks a condition and throws EAssertionFailed naming the unit and line when
// it does not hold. `text` is the check text shown to the user.
#define ZK_ASSERT(cond, text, unit)                               \
    do {                                                          \
        if (!(cond)) ::AssertionFailed((text), (unit), __LINE__); \
    } while (0)

// Messages a library unit shows to the user. The units have no user interface
// of their own: the text goes to a replaceable handler, by default standard
// error. One hook per unit; safe to set from any thread.
using LibraryMessageHandler = std::function<void(const std::string&)>;

class TMessageHook {
public:
    // Returns the previous handler; an empty one restores the default.
    LibraryMessageHandler Set(LibraryMessageHandler handler);
    void Show(const std::string& text);

private:
    std::mutex mutex_;
    LibraryMessageHandler handler_;
};
