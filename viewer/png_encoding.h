#pragma once
// A picture as the bytes of a PNG file: 8 bits a channel, RGB for an opaque picture and RGBA
// (straight, not premultiplied alpha) for one with an alpha channel; every row filtered with
// the "Sub" filter and deflated at a fast level. Written from the PNG format's public
// description: a plain encoder is several times faster than a general one that tries every
// filter on every row, and a picture is written on every call of the command line.

#include <QByteArray>
#include <QImage>

// Empty for a null picture or when compressing fails.
QByteArray EncodePng(const QImage& picture);
