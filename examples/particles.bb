; A fountain of sparks, the usual way to use the particle library: build a mesh of quads, create a bank on
; its surface with the camera as viewer, emit particles, update them once a frame, and delete the bank before
; the mesh goes. The library moves, fades, grows and turns every particle and writes its quad straight into the
; surface's vertices; the engine draws them as any other mesh.
;   particles.exe [screenshot]      with "screenshot", the last frame is saved as particles.bmp
Const QUADS = 100
Const FRAMES = 40

Graphics3D 320, 240, 32, 2
SetBuffer BackBuffer()
SeedRnd 7

camera = CreateCamera()
PositionEntity camera, 0, 3, -9
CameraClsColor camera, 8, 10, 28
light = CreateLight()
RotateEntity light, 40, 30, 0
base = CreateCylinder(16)
ScaleEntity base, 0.6, 0.3, 0.6
EntityColor base, 90, 100, 120

; The particle mesh: one group of four vertices and two triangles per quad. The library moves the vertices
; without telling the engine, so the quads start as points at two opposite corners of the fountain's space:
; the engine's bounds of the mesh then hold every place a particle goes, and unused quads cost no drawing.
mesh = CreateMesh()
surface = CreateSurface(mesh)
For q = 1 To QUADS
	corner = 8 * (q Mod 2) - 4
	v = AddVertex(surface, corner, corner + 4, corner, 1, 0)
	AddVertex surface, corner, corner + 4, corner, 1, 1
	AddVertex surface, corner, corner + 4, corner, 0, 1
	AddVertex surface, corner, corner + 4, corner, 0, 0
	AddTriangle surface, v, v + 1, v + 2
	AddTriangle surface, v, v + 2, v + 3
Next
EntityTexture mesh, SoftDot()
; Full bright, vertex colours, both sides, vertex alpha; added onto what lies behind.
EntityFX mesh, 1 + 2 + 16 + 32
EntityBlend mesh, 3

; The vertex count is a multiple of four: one quad per particle.
CreateBank_tm(surface, QUADS * 4, camera)

For frame = 1 To FRAMES
	For n = 1 To 2
		; Position, heading (none), own speeds and their damping (none), turn rates (none), a world velocity
		; up and out with gravity pulling it down, an orange that turns red, fading out over 40 updates,
		; a slow shrink, and a life of 45 updates.
		AddParticle_tm(surface, 0, 0.4, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, Rnd(-0.06, 0.06), Rnd(0.22, 0.3), Rnd(-0.06, 0.06), 0, -0.011, 0, 255, Rnd(150, 230), 60, 0, -4, 0, Rnd(0, 90), 4, 255, -6.4, 0.45, 0.99, 0, 45)
	Next
	live = UpdateParticle_tm()
	RenderWorld
	Flip
Next
If CommandLine$() = "screenshot" Then SaveBuffer FrontBuffer(), "particles.bmp"

; Forget the surface in the library before the engine frees it.
DeleteBank_tm(surface)
FreeEntity mesh
End

; A 32 x 32 texture: a white dot whose alpha falls off from the centre.
Function SoftDot()
	texture = CreateTexture(32, 32, 2)
	LockBuffer TextureBuffer(texture)
	For y = 0 To 31
		For x = 0 To 31
			d# = Sqr((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5)) / 16
			alpha = 255 * (1 - d)
			If alpha < 0 Then alpha = 0
			WritePixelFast x, y, (alpha Shl 24) Or $FFFFFF, TextureBuffer(texture)
		Next
	Next
	UnlockBuffer TextureBuffer(texture)
	Return texture
End Function
