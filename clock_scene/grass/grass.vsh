; The grass and blossom clumps, swaying in four travelling sine waves.
;   v0: position in buffer units (four times the world's), v7: texture coordinates
;   c0: (0, 0.5, 1, 2)   c1.x: wind time   c4-c7: transposed (0.25 scaling x view x projection)
;   c8: sine series coefficients of a^3, a^5, a^7, a^9   c10.x: phase factor
;   c11, c12, c13: weights of the waves along x, y, z   c14, c15: frequencies along x and y
;   c16: wave speeds   c17: (4, pi/2, pi, 2 pi)   c18: brightness weights   c19: colour scale and bias
vs.1.1

; Phase of the four waves at this spot and time.
mul r0, v0.x, c14
mad r0, v0.y, c15, r0
mov r1, c1
mad r0, r1.x, c16, r0

; Their fractional parts: frc is a macro of this shader model, expp's y is the fraction on every
; device, one component at a time.
expp r2.y, r0.x
mov r3.x, r2.y
expp r2.y, r0.y
mov r3.y, r2.y
expp r2.y, r0.z
mov r3.z, r2.y
expp r2.y, r0.w
mov r3.w, r2.y

; The angles, from -pi to pi.
mul r3, r3, c10.x
sub r3, r3, c0.y
mul r3, r3, c17.w

; Sines by their series: a + c8.x a^3 + c8.y a^5 + c8.z a^7 + c8.w a^9.
mul r5, r3, r3
mul r6, r5, r3
mul r7, r6, r5
mul r8, r7, r5
mul r9, r8, r5
mad r3, r6, c8.x, r3
mad r3, r7, c8.y, r3
mad r3, r8, c8.z, r3
mad r3, r9, c8.w, r3

; The sway, weighted by (1 - v)^2 so that the clump's foot at v = 1 stays on the ground.
dp4 r10.x, r3, c11
dp4 r10.y, r3, c12
dp4 r10.z, r3, c13
sub r11, c0.z, v7.y
mul r11, r11, r11
mov r1, v0
mad r1.xyz, r10.xyz, r11.x, v0.xyz
m4x4 oPos, r1, c4

; Shade: a grey lit by the waves' brightness weights.
dp4 r2.x, r3, c18
mad oD0, c19.xzxz, -r2.x, c19.y
mov oT0, v7
