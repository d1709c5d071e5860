vs.1.1 // every register kind
mov a0.x, v1.x
mov r11, c[a0.x + 95]
mov r1, c[3 + a0.x].yzw
m3x3 r2.xyz, v15, c92
m4x3 oT7.xyz, -r11, c0
m3x2 oT0.xy, v2, r8
expp r3, r1.w
logp r3.x, r1.z
lit oD1, r3
dst r4, r3, r2
rcp oFog.x, r4.w
rsq oPts.x, r4.x
slt r5, r1, r2
sge r5, c9, r2
min r6, r5, c9.x
max r6, r6, v0
exp r7, r6.x
log r7.y, r6.y
sub oPos, r7, c1
nop
