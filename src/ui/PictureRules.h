#pragma once
// The rules for the CD's pictures that hold whatever draws them: how large a
// picture may be, why one is not shown, what the user reads about it, and the
// checked reading of a picture file.
#include "files/zkFile.h" // THandle

#include <cstdint>
#include <string>
#include <string_view>

// The largest picture that is decoded: no side longer than MaxPictureSide and
// no more than MaxPicturePixels in all (what the windows show is far smaller).
constexpr int MaxPictureSide = 8192;
constexpr std::int64_t MaxPicturePixels = std::int64_t{4096} * 4096;

// Why a picture was not drawn.
enum class TPictureFailure {
    None,
    NotReady,      // the image library is not ready
    Missing,       // no file of that name
    Folder,        // a folder in place of the file
    NotAFile,      // a pipe, a device or the like
    FileTooLarge,  // a file beyond zkfile_sys::MaxPictureFileBytes
    TooManyPixels, // a picture beyond MaxPictureSide or MaxPicturePixels
    Unreadable,    // the file cannot be read or is no picture that can be decoded
};

// Whether a picture of Width x Height stays within MaxPictureSide and MaxPicturePixels.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);

// Reads the picture file at Path (resolved with MediaPath) through the file
// layer's checked open: a regular file of at most
// zkfile_sys::MaxPictureFileBytes, never blocking. Returns None and the bytes,
// or why not (Missing, Folder, NotAFile, FileTooLarge, Unreadable).
TPictureFailure ReadPictureBytes(const std::string& path, std::string& bytes);
// Opens the picture file at Path with the same checks, for reading it piece by
// piece (zkfile_sys::ReadAt); the caller closes Handle with zkfile_sys::Close.
// `size` gets the file's size at the opening.
TPictureFailure OpenPictureFile(const std::string& path, THandle& handle, std::int64_t& size);
// The same checks, reading no more than the first MaxBytes; `size` gets the
// whole file's size.
TPictureFailure ReadPictureStart(const std::string& path, std::int64_t maxBytes, std::string& bytes,
                                 std::int64_t& size);

// Failures that only come from a damaged or hostile CD, which the user should
// hear about; the others (a missing or undecodable sample picture) just leave
// the backdrop.
bool IsPictureFailureWorthTelling(TPictureFailure failure);
// The sentence about a picture that cannot be shown, in the current language.
std::string PictureErrorText(const std::string& path, TPictureFailure failure);

// The smallest pictures of the two formats, one pixel each: what an image
// library must decode to be of use.
extern const std::string_view TinyGif;
extern const std::string_view TinyBmp;

// Said (in German, before the language is known) when the image library
// cannot be used; start-up goes on without sample pictures.
extern const char* const ImageLibraryWarning;
