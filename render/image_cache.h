#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

// The built-in images' decoded bitmaps, kept in the user's cache folder
// between runs: reading one back takes a fraction of decoding it.  An entry
// holds the bitmap and a key made of the encoded picture and the decoder
// that made the pixels, so a changed image or decoder is never answered
// with old pixels; anything else found there is ignored and replaced.

// Fills an image surface that exists from the entry for the built-in image
// id decoded from encoded[0..size) (see FillImageFromFile: the surface may
// become a view of the entry).  False when there is no usable entry; the
// surface may then hold a part of one and must be decoded into.
bool LoadCachedImage(int id, const uint8_t* encoded, size_t size, ImageSurface* surface);

// Keeps bits as the decode of encoded for later runs.  Written whole and
// flushed before it replaces an entry, so a crash or a full disk leaves the
// old entry or none, never a part.  Failures are quiet: it is only a cache.
void StoreCachedImage(int id, const uint8_t* encoded, size_t size, const uint8_t* bits);

// Where the entries go: null for the user's cache folder (the default), an
// empty text for nowhere (no cache), else that folder.  Tests and the
// benchmarks choose; set it before any decode starts.
void UseImageCacheFolder(const char* folder);
