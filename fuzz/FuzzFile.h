#pragma once
// Puts fuzz input into a file the reader can open by name: an in-memory file
// (memfd) reached through /proc/self/fd, rewritten for every input.
#include <cstddef>
#include <cstdint>
#include <string>

// Replaces the file's content and returns its name.
const std::string& FuzzFileWith(const std::uint8_t* data, std::size_t size);

// Loads the file as a font; the reader's ordinary failures (std::runtime_error)
// are expected, anything else escapes and counts as a finding, and so do table
// blocks that add up to more bytes than the input has.
void LoadFuzzFont(const std::uint8_t* data, std::size_t size);
