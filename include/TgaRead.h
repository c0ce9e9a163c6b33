#pragma once
// Reading TGA files: types 1, 2, 3 and their RLE forms 9, 10, 11, at 8, 16, 24 or 32 bits per pixel.
// The pixels keep the order the file stores them in; nothing is flipped or converted.

#include "TgaImage.h"

#include <cstdio>

// Opens the file ("rb"; 1 when that fails, the record untouched), reads it and closes it.
int tgaRead(TgaImage* image, const char* fileName);

// Reads and checks the header, then the image id, the colour map and the pixels. On any failure the
// record holds no buffers and keeps the header fields read up to the failure. An image whose width ×
// height × pixel depth reaches 2^31 gives 13.
int tgaReadFile(TgaImage* image, FILE* file);

// Decodes RLE packets into the record's zero-filled imageData. Packets may cross row ends; one that
// runs past width × height pixels gives 15 (a run stores the pixels that fit first), a packet cut
// short or a failing read gives 2. When the file ends between packets the pixels not reached stay as
// they were.
int tgaDecodeRle(TgaImage* image, FILE* file);
