vs.1.1
mov oPos, v0
bogus r0, r1
add r0, c1, c2
