/* What the mixer played, from SDL's disk audio driver: raw signed 16-bit
 * stereo at 44.1 kHz. Prints, for the part from FROM to TO seconds (the end
 * when left out), its length, peak, RMS level, the samples at full scale
 * (clipped) and the most of those in any one second.
 * usage: audio_levels FILE [FROM [TO]] */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: audio_levels FILE [FROM [TO]]\n");
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) {
    perror(argv[1]);
    return 2;
  }
  const double rate = 44100;
  const long from = argc > 2 ? (long)(atof(argv[2]) * rate) * 2 : 0;
  const long to = argc > 3 ? (long)(atof(argv[3]) * rate) * 2 : -1;
  int16_t buffer[4096];
  long at = 0, used = 0, clipped = 0, secondClipped = 0, worstSecond = 0;
  int peak = 0;
  double squares = 0;
  size_t n;
  while ((n = fread(buffer, sizeof buffer[0], 4096, f)) > 0) {
    for (size_t i = 0; i < n; ++i, ++at) {
      if (at < from || (to >= 0 && at >= to)) continue;
      const int s = buffer[i];
      const int a = s < 0 ? -s : s;
      if (a > peak) peak = a;
      squares += (double)s * s;
      if (s >= 32767 || s <= -32768) ++clipped, ++secondClipped;
      if (++used % (long)(2 * rate) == 0) {
        if (secondClipped > worstSecond) worstSecond = secondClipped;
        secondClipped = 0;
      }
    }
  }
  fclose(f);
  if (secondClipped > worstSecond) worstSecond = secondClipped;
  printf("seconds %.1f peak %d rms %.0f clipped %ld worst_second %ld\n", used / (2 * rate), peak,
         used ? sqrt((double)squares / used) : 0.0, clipped, worstSecond);
  return 0;
}
