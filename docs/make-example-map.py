#!/usr/bin/env python3
"""Writes beispiel.map: a maze carved by a depth-first search with a fixed seed, with the
start top left and the goal bottom right, in the editor's map format."""
import random
import sys

N = 85
rng = random.Random(7)
cells = [['1'] * N for _ in range(N)]
stack = [(1, 1)]
cells[1][1] = '0'
while stack:
    r, c = stack[-1]
    options = [(r + dr, c + dc, dr, dc) for dr, dc in ((0, 2), (2, 0), (0, -2), (-2, 0))
               if 0 < r + dr < N - 1 and 0 < c + dc < N - 1 and cells[r + dr][c + dc] == '1']
    if not options:
        stack.pop()
        continue
    nr, nc, dr, dc = rng.choice(options)
    cells[r + dr // 2][c + dc // 2] = '0'
    cells[nr][nc] = '0'
    stack.append((nr, nc))
cells[1][1] = '2'
cells[N - 2][N - 2] = '3'
out = sys.argv[1] if len(sys.argv) > 1 else 'beispiel.map'
with open(out, 'wb') as f:
    f.write(''.join(cells[r][c] + '\r\n' for r in range(N) for c in range(N)).encode())
