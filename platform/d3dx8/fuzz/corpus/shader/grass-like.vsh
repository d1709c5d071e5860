vs.1.1
; waves in four components at once
mul r0, v0.x, c14
mad r0, v0.y, c15, r0
mad r0, c1.x, c16, r0
frc r0.xy, r0
frc r1.xy, r0.zwzw
mov r0.zw, r1.xyxy
mad r0, r0, c10.x, -c0.y
mul r0, r0, c17.w
mul r1, r0, r0
mul r2, r1, r0
mul r3, r1, r2
mad r0, r2, c8.x, r0
mad r0, r3, c8.y, r0
dp4 r4.x, r0, c11
dp4 r4.y, r0, c12
dp4 r4.z, r0, c13
add r5.x, c0.z, -v7.y
mul r5.x, r5.x, r5.x
mad r6.xyz, r4, r5.x, v0
mov r6.w, c0.z
m4x4 oPos, r6, c4
dp4 r7.x, r0, c18
mad oD0, c19.xzxz, -r7.x, c19.y
mov oT0.xy, v7
