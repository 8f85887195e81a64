#pragma once
// The program-wide state, saved and restored around a test.
#include <functional>
#include <vector>

// While it lives, the program-wide state starts from the values the program
// starts with; when it goes, what was there before comes back: media root "",
// Language 1, no bonus set, no command line, lists not built, image library
// not loaded (and Qt asked for its formats), dialog fonts not yet looked for,
// no close guard, font window or text windows hooked to the main window, an
// empty cart.
// Every fixture holds one (declared before the windows it creates). The plain
// tests (no Qt) get a build of it that keeps only the state of the plain
// libraries; the tests that link the windows keep all of it.
class ProgramStateGuard {
public:
    ProgramStateGuard();
    ~ProgramStateGuard();
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;

private:
    // Saves Variable, sets it to Start and restores it on destruction.
    template <class T, class U>
    void Keep(T& variable, U start)
    {
        T saved = std::move(variable);
        variable = std::move(start);
        restore_.push_back([&variable, saved = std::move(saved)]() mutable {
            variable = std::move(saved);
        });
    }
    // The same for state behind a getter and a setter.
    template <class Get, class Set, class T>
    void Keep(Get get, Set set, T start)
    {
        auto saved = get();
        set(std::move(start));
        restore_.push_back([set, saved = std::move(saved)] { set(saved); });
    }
    std::vector<std::function<void()>> restore_;
};
