/*
 * Draws the globe into Bitmaps.globe row by row, from the top or from where an interrupted pass
 * left off. The light vector and two weight tables are set up first; they turn the angle of the
 * light into shares of day and night colour. Each row gets its margins, then its disc, where a
 * pixel is turned back into longitude and latitude, looked up and mixed, unless an opaque sprite
 * pixel covers it. The left half of a disc row fills caches that the right half reads, so x must
 * run upwards.
 */
#include "tests/render/surface_reference.h"

#include <cstdlib>

#include "core/clock.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/values.h"
#include "geo/projection.h"
#include "geo/sun.h"
#include "geo/trig.h"
#include "platform/console.h"
#include "render/image_lookup.h"
#include "render/landmap.h"

namespace {

struct Colour {
    int32_t blue, green, red;
};

Colour FromPalette(int32_t index) {
    const PaletteEntry& entry = Palette[index];
    return Colour{entry.blue, entry.green, entry.red};
}

void Put(uint8_t* pixel, Colour colour) {
    pixel[0] = static_cast<uint8_t>(colour.blue);
    pixel[1] = static_cast<uint8_t>(colour.green);
    pixel[2] = static_cast<uint8_t>(colour.red);
}

int SpriteIndex(const uint8_t* spriteRow, int32_t column) {
    const uint8_t pair = spriteRow[column / 2];
    return column % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

int32_t outOfRangeCount = 0;  // like the real pass: counted over the run

}  // namespace

// Returns false only when interrupted; true also covers missing or mismatched surfaces.
// *resumeRows is the number of rows to skip from the top, and becomes 0 once the last row is done.
bool ReferenceSurfacePass(const PassInputs& in, int32_t* resumeRows) {
    const int32_t R = Bitmaps.radius;
    const int32_t D = 2 * R + 1;
    // The limit of 511 keeps |x| inside the 512-entry caches and 1024 * RR inside 32 bits. The
    // size checks let column x + R run from 0 to 2 * R.
    if (R < 1 || R > 511 || !Bitmaps.globe.bits || !Bitmaps.sprite.bits || Bitmaps.globe.size != D ||
        Bitmaps.sprite.size != D) {
        return true;
    }
    bool dayClassic = in.dayImageClassic != 0;
    if (!dayClassic && !Bitmaps.day.bits) dayClassic = true;
    bool nightFromImage = in.nightImageDefault || in.nightImageFile;
    bool nightClassic = in.nightImageClassic != 0;
    if (nightFromImage && !Bitmaps.night.bits) {
        nightFromImage = false;
        nightClassic = true;
    }
    // Brings the longitude, in thousandths of a degree, into -180000..180000: 190000 becomes
    // -170000. Adding it to a pixel's longitude then needs at most one correction by a full turn.
    int32_t viewLon = in.viewLon % 360000;
    if (viewLon > 180000) viewLon -= 360000;
    if (viewLon < -180000) viewLon += 360000;
    const int32_t viewLat = in.viewLat;
    int32_t resume = *resumeRows;
    if (resume < 0 || resume > 2 * R) resume = 0;

    // R * (R + 1) is close to (R + 0.5) squared. Names ending in 32 count 32nds of a pixel, hence
    // the factor 1024 = 32 * 32 under the root: R = 150 gives RR = 22650 and R32 of about 4816.
    const int32_t RR = R * (R + 1);
    const int32_t R32 = LSQRT(1024 * RR);
    const bool lit = in.sunlight || in.shading;
    const bool tilted = viewLat != 0;

    // 1. Light vector.
    int32_t lx = 0, ly = 0, lz = 0;
    if (in.sunlight) {
        int32_t declination, subSolarLon;
        SunPosition(-in.userOffset, &declination, &subSolarLon);
        if (GlobeSettings.diag) {
            ConsolePrintf("Sun latitude/longitude: %s %s\n", FormatThousandths(declination).c_str(),
                          FormatThousandths(subSolarLon).c_str());
        }
        LL2PEL(subSolarLon, declination, true, &lx, &ly, &lz);
    } else if (in.shading) {
        // A fixed light from the upper left. lz fills the vector up to the length R32, which the
        // cosine below relies on: R = 150 gives -2736, 3216 and about 2316.
        lx = -(R * 1824) / 100;
        ly = (R * 2144) / 100;
        lz = LSQRT(1024 * RR - lx * lx - ly * ly);
    }

    // 2. Weight tables.
    int32_t dayWeight[514] = {};
    int32_t nightWeight[514] = {};
    if (in.sunlight) {
        // t is where the day has faded out completely. A twilight of 6000 takes the cosine of 96
        // degrees, about -0.105, so t = 230 and the fade covers w = 26 entries; without shading
        // both weights are 128 at k = 243.
        const int32_t t = (LCOS(in.twilight + 90000) * 256) / 1000 + 256;
        for (int32_t k = 256; k <= 513; ++k) {
            const int32_t i = k - 256;
            dayWeight[k] = in.shading ? (128 * i + 128) / 256 + 128 : 256;
        }
        if (t < 256) {
            const int32_t w = 256 - t;
            for (int32_t k = t; k <= 256; ++k) {
                const int32_t i = k - t;
                dayWeight[k] = in.shading ? (128 * i + w / 2) / w : (256 * i + w / 2) / w;
                nightWeight[k] = in.shading ? (160 * (w - i) + w / 2) / w : (256 * (w - i) + w / 2) / w;
            }
        }
        for (int32_t k = 0; k < t; ++k) nightWeight[k] = in.shading ? 160 : 256;
    } else {
        // Shading alone has no night: the weights rise from 32 on the side turned away to 256
        // facing the light.
        for (int32_t k = 0; k <= 513; ++k) dayWeight[k] = in.shading ? (224 * k + 256) / 512 + 32 : 256;
    }

    // 3. Classic day colours.
    const Colour land = FromPalette(in.landColor);
    const Colour water = FromPalette(in.waterColor);
    const Colour back = FromPalette(in.backIndex);

    // 4. Timers.
    if (GlobeSettings.diag) ConsolePrintf("Starting globe draw\n");
    const int64_t started = MonotonicMs();
    int64_t lastProgress = started;

    // 5. Tilt.
    int32_t cL = 0, sL = 0;
    if (tilted) {
        cL = LCOS(viewLat);
        sL = LSIN(viewLat);
    }

    // Depth, distance from the axis and latitude are the same for x and -x, so they are stored
    // under |x|.
    int32_t zCache[512], rCache[512], latCache[512];
    int32_t first = R - resume;
    for (int32_t y = R - resume; y >= -R; --y) {
        const int32_t y2 = y * y;
        const int32_t y32 = 32 * y;
        uint8_t* globeRow = Bitmaps.globe.bits + static_cast<size_t>(y + R) * Bitmaps.globe.stride;
        const uint8_t* spriteRow = Bitmaps.sprite.bits + static_cast<size_t>(y + R) * Bitmaps.sprite.stride;

        // 6.1 Half width.
        const int32_t hw = LSQRT(RR - y2);
        // 6.2 The row's latitude in an untilted view.
        int32_t rowR = 0, rowLat = 0;
        // Without tilt a whole row shares one latitude, the arcsine of y / R, taken as 90 degrees
        // less the arccosine: y = 75 with R = 150 gives about 30000.
        if (!tilted) {
            rowR = LSQRT((RR - y2) * 1024);
            rowLat = 90000 - LACOS(y * 1000 / R);
        }

        // 6.3 Margins.
        for (int32_t x = -R; x <= -hw - 1;) {
            const int32_t column = x + R;
            // Both pixels of this byte are transparent and take the background together. The
            // second may be x = -hw, which the disc loop paints over later.
            if (column % 2 == 0 && spriteRow[column / 2] == 0x77) {
                Put(globeRow + 3 * column, back);
                Put(globeRow + 3 * (column + 1), back);
                x += 2;
                continue;
            }
            const int index = SpriteIndex(spriteRow, column);
            Put(globeRow + 3 * column, index != PALETTE_TRANSPARENT ? FromPalette(index) : back);
            ++x;
        }
        for (int32_t x = hw; x <= R;) {
            const int32_t column = x + R;
            // Column 2 * R is even but the last of the row, so x != R keeps the pair from writing
            // a pixel beyond it.
            if (column % 2 == 0 && x != R && spriteRow[column / 2] == 0x77) {
                Put(globeRow + 3 * column, back);
                Put(globeRow + 3 * (column + 1), back);
                x += 2;
                continue;
            }
            const int index = SpriteIndex(spriteRow, column);
            Put(globeRow + 3 * column, index != PALETTE_TRANSPARENT ? FromPalette(index) : back);
            ++x;
        }

        // 6.4 Disc.
        for (int32_t x = -hw; x <= hw; ++x) {
            const int32_t x32 = 32 * x;
            const int32_t column = x + R;
            uint8_t* pixel = globeRow + 3 * column;

            int32_t z32 = 0;
            if (tilted || lit) {
                if (x <= 0) {
                    z32 = LSQRT((RR - y2 - x * x) * 1024);
                    zCache[-x] = z32;
                } else {
                    z32 = zCache[x];
                }
            }

            int32_t dayW = 256, nightW = 0;
            if (lit) {
                // Both vectors are about 32 * sqrt(RR) long, so dividing their product by RR
                // leaves the cosine times 1024. The clamp below then keeps the table index within
                // 0..512.
                int32_t lightCos = (lx * x32 + ly * y32 + lz * z32) / RR;
                if (lightCos > 1024 || lightCos < -1024) {
                    if (GlobeSettings.diag) {
                        ++outOfRangeCount;
                        if (outOfRangeCount <= 10) ConsolePrintf("Out of range LIGHTCOS: %i\n", lightCos);
                        if (outOfRangeCount == 10) ConsolePrintf("*** 10+ Out of range LIGHTCOS ***\n");
                        if (outOfRangeCount < 5) {
                            ConsolePrintf("x, y: %i %i\n", x, y);
                            ConsolePrintf("x32, y32, z32: %i %i %i\n", x32, y32, z32);
                            ConsolePrintf("r, r2, r2x: %i %li %li\n", R, static_cast<long>(R * R),
                                          static_cast<long>(RR));
                            ConsolePrintf("lx, ly, lz: %li %li %li\n", static_cast<long>(lx),
                                          static_cast<long>(ly), static_cast<long>(lz));
                        }
                    }
                    lightCos = lightCos > 1024 ? 1024 : -1024;
                }
                const int32_t index = lightCos / 4 + 256;
                dayW = dayWeight[index];
                nightW = nightWeight[index];
            }

            int32_t zr = 0, r = rowR, lat = rowLat;
            if (tilted) {
                // Turns the point by the view latitude. p1000 is its position along the globe's
                // axis and zr its depth at right angles to it, both still multiplied by 1000.
                zr = cL * z32 - sL * y32;
                if (x <= 0) {
                    const int32_t p1000 = sL * z32 + cL * y32;
                    const int32_t p = p1000 / 1000;
                    r = LSQRT(1024 * RR - p * p);
                    // Rounding can leave r shorter than x32, and x32 * 1000 / r would then leave
                    // the range of an arccosine.
                    if (r < std::abs(x32)) r = std::abs(x32);
                    // The smaller of r and p gives the latitude, because an arccosine is least
                    // exact when its argument is near 1. r carries no sign, so p supplies the
                    // hemisphere.
                    if (std::abs(r) < std::abs(p)) {
                        lat = LACOS(r * 1000 / R32);
                        if (p < 0) lat = -lat;
                    } else {
                        lat = 90000 - LACOS(p1000 / R32);
                    }
                    rCache[-x] = r;
                    latCache[-x] = lat;
                } else {
                    r = rCache[x];
                    lat = latCache[x];
                }
            }

            // The sprite is tested only here because a covered pixel in the left half must still
            // fill the caches for its mirror pixel on the right.
            const int spriteIndex = SpriteIndex(spriteRow, column);
            if (spriteIndex != PALETTE_TRANSPARENT) {
                Put(pixel, FromPalette(spriteIndex));
                continue;
            }

            int32_t lon = 0;
            // On the axis longitude has no meaning, so it stays 0 and the division by r is
            // avoided.
            if (r != 0) {
                // Again the smaller value is used. A negative zr lies beyond the pole, so an
                // arcsine of -10000 becomes 190000 and then -170000.
                if (tilted && std::abs(zr) < std::abs(x32 * 1000)) {
                    lon = LACOS(zr / r);
                    if (x < 0) lon = -lon;
                } else {
                    lon = 90000 - LACOS(x32 * 1000 / r);
                    if (zr < 0) {
                        lon = 180000 - lon;
                        if (lon > 180000) lon -= 360000;
                    }
                }
            }
            if (viewLon != 0) {
                lon += viewLon;
                if (lon > 180000) {
                    lon -= 360000;
                } else if (lon < -180000) {
                    lon += 360000;
                }
            }

            int bit = 0;
            if ((dayClassic || nightClassic) && Bitmaps.landPlane) bit = LandBit(Bitmaps.landPlane, lon, lat);
            Colour day;
            if (dayClassic) {
                day = bit ? land : water;
            } else {
                const uint8_t* texel = ImageTexel(Bitmaps.day.bits, lon, lat);
                day = Colour{texel[0], texel[1], texel[2]};
            }

            Colour out{0, 0, 0};
            if (dayW != 0) {
                out = Colour{day.blue * dayW / 256, day.green * dayW / 256, day.red * dayW / 256};
            }
            if (nightW != 0) {
                Colour night;
                // The first source that applies wins; the last is the day colour at a half or,
                // with nightImageDarkDay, a quarter.
                if (nightFromImage) {
                    const uint8_t* texel = ImageTexel(Bitmaps.night.bits, lon, lat);
                    night = Colour{texel[0], texel[1], texel[2]};
                } else if (in.nightImageBlack) {
                    night = Colour{0, 0, 0};
                } else if (nightClassic) {
                    night = bit ? Colour{29, 29, 29} : Colour{0, 0, 0};
                } else {
                    night = Colour{day.blue / 2, day.green / 2, day.red / 2};
                    if (in.nightImageDarkDay) night = Colour{night.blue / 2, night.green / 2, night.red / 2};
                }
                out.blue += night.blue * nightW / 256;
                out.green += night.green * nightW / 256;
                out.red += night.red * nightW / 256;
            }
            Put(pixel, out);
        }

        // 6.5 Progress and interruption.
        const bool interrupted = GlobeSettings.interruptDrawing;
        if (interrupted || y == -R) {
            // An interrupted pass shows what it has drawn but leaves *resumeRows at the last
            // strip, so the rows since then are drawn again.
            InvalidateGlobeRows(first + R, y + R);
            if (interrupted) return false;
            *resumeRows = 0;
        } else if (GlobeSettings.showDraw) {
            const int64_t now = MonotonicMs();
            // The second test covers a clock that has gone backwards, which would otherwise hold
            // back strips until it caught up.
            if (now - lastProgress > 11 || now < lastProgress) {
                lastProgress = now;
                InvalidateGlobeRows(first + R, y + R);
                if (GlobeSettings.interruptDrawing) return false;
                *resumeRows = R - y;
                first = y - 1;
            }
        }
    }

    // 7.
    if (GlobeSettings.diag) {
        ConsolePrintf("Globe draw time: %lims\n", static_cast<long>(MonotonicMs() - started));
    }
    return true;
}
