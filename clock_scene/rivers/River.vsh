; Rivers: the water ripples in two travelling waves across and along the ribbon and flows along u.
;   v0: position, v3: normal, v5: colour, v7: texture coordinates
;   c1.x: time   c4-c7: transposed (world x view x projection)
;   c20: cosine series (1, -1/2, 1/24, -1/720)   c21: (pi, 1 / (2 pi), 2 pi, -)
;   c22.xz: wave frequencies (5, 2)   c23.xy: wave heights (0.25, 0.25)
vs.1.1

; The two angles: 5 (u - time + v) and 2 (u + time + v).
mov r1, c1
add r0.xy, v7.x, v7.y
sub r0.x, r0.x, r1.x
add r0.y, r0.y, r1.x
mul r0.xy, r0.xy, c22.xz

; Wrapped into -pi ... pi, where the series holds: frc is a macro of this shader model, expp's y is
; the fraction on every device.
add r0.xy, r0.xy, c21.x
mul r0.xy, r0.xy, c21.y
expp r2.y, r0.x
mov r3.x, r2.y
expp r2.y, r0.y
mov r3.y, r2.y
mul r3.xy, r3.xy, c21.z
sub r3.xy, r3.xy, c21.x

; Cosines by their series: 1 + c20.y a^2 + c20.z a^4 + c20.w a^6.
mul r4.xy, r3.xy, r3.xy
mul r5.xy, r4.xy, r4.xy
mul r6.xy, r5.xy, r4.xy
mad r7.xy, r4.xy, c20.y, c20.x
mad r7.xy, r5.xy, c20.z, r7.xy
mad r7.xy, r6.xy, c20.w, r7.xy

; The height offset on the vertex's y.
mul r8.x, r7.x, c23.x
mad r8.x, r7.y, c23.y, r8.x
mov r1, v0
add r1.y, v0.y, r8.x
m4x4 oPos, r1, c4

mov oD0, v5
mov r9, v7
sub r9.x, r9.x, c1.x
mov oT0, r9
