"""Compares two PNGs of the same size as the golden screenshots are compared: channel values that
differ by more than 32 are off, and fewer than 1% of them may be. Prints the share; exits non-zero
when the pictures differ further. Standard library only."""
import sys

from png_has_content import pixels

a, b = sys.argv[1], sys.argv[2]
pa, pb = pixels(a), pixels(b)
if len(pa) != len(pb):
    sys.exit(f"{a} and {b} differ in size")
off = sum(1 for x, y in zip(pa, pb) for c in range(3) if abs(x[c] - y[c]) > 32)
share = off / (3 * len(pa))
same = sum(1 for x, y in zip(pa, pb) if x == y) / len(pa)
print(f"{a} vs {b}: {share:.3%} of the channels off by more than 32, {same:.1%} of the pixels identical")
if share >= 0.01:
    sys.exit(1)
