; Particles of the particle library in the real engine: the test compares each saved frame with where this
; program expects its particles, as the engine's own camera projects them. Writes particle_frames.log:
;   update <n> <live count>           the result of each UpdateParticle_tm
;   frame <name>                      a frame saved as <name>.bmp, followed by the particles it should show:
;   particle <x> <y> <side> <r> <g> <b> <a>   centre and side of the quad in pixels, colour and alpha
Graphics3D 320, 240, 32, 2
SetBuffer BackBuffer()
Global camera = CreateCamera()
CameraClsColor camera, 0, 0, 0
mesh = CreateMesh()
surface = CreateSurface(mesh)
AddQuads(surface, 6)
; Full bright, vertex colours, both sides, vertex alpha.
EntityFX mesh, 1 + 2 + 16 + 32
CreateBank_tm(surface, 24, camera)

Global logFile = WriteFile("particle_frames.log")

; Red stays put; green drifts 0.5 to the right per update; blue fades by 60 per update and dies when its alpha
; reaches 0 (update 5); yellow lives for two updates and dies in the third.
Emit(surface, -3, 1.5, 10, 255, 0, 0, 255, 0, 1, 100, 0)
Emit(surface, -1, -1.5, 10, 0, 255, 0, 255, 0, 1, 100, 0.5)
Emit(surface, 2.5, 1.5, 10, 0, 0, 255, 255, -60, 1.2, 100, 0)
Emit(surface, 3, -1.5, 10, 255, 255, 0, 255, 0, 0.8, 2, 0)

Update(1)
SaveFrame("frame1")
Expect(-3, 1.5, 10, 1, 255, 0, 0, 255)
Expect(-0.5, -1.5, 10, 1, 0, 255, 0, 255)
Expect(2.5, 1.5, 10, 1.2, 0, 0, 255, 195)
Expect(3, -1.5, 10, 0.8, 255, 255, 0, 255)

Update(2)
Update(3)
SaveFrame("frame3")
Expect(-3, 1.5, 10, 1, 255, 0, 0, 255)
Expect(0.5, -1.5, 10, 1, 0, 255, 0, 255)
Expect(2.5, 1.5, 10, 1.2, 0, 0, 255, 75)

Update(4)
Update(5)
SaveFrame("frame5")
Expect(-3, 1.5, 10, 1, 255, 0, 0, 255)
Expect(1.5, -1.5, 10, 1, 0, 255, 0, 255)

; More quads on the same surface: the engine's vertex array grows (and moves), and the library is told.
AddQuads(surface, 100)
AddBank_tm(surface, 100)
Emit(surface, 0, 0, 8, 0, 255, 255, 255, 0, 0.8, 100, 0)
Emit(surface, -2.5, -0.5, 12, 255, 255, 255, 255, 0, 1.5, 100, 0)
Update(6)
SaveFrame("frame6")
Expect(-3, 1.5, 10, 1, 255, 0, 0, 255)
Expect(2, -1.5, 10, 1, 0, 255, 0, 255)
Expect(0, 0, 8, 0.8, 0, 255, 255, 255)
Expect(-2.5, -0.5, 12, 1.5, 255, 255, 255, 255)

; Without its bank the surface keeps what was last written: the same picture, however often the library updates.
DeleteBank_tm(surface)
Update(7)
SaveFrame("frame7")
Expect(-3, 1.5, 10, 1, 255, 0, 0, 255)
Expect(2, -1.5, 10, 1, 0, 255, 0, 255)
Expect(0, 0, 8, 0.8, 0, 255, 255, 255)
Expect(-2.5, -0.5, 12, 1.5, 255, 255, 255, 255)

; The engine may free the surface once the library forgot it.
FreeEntity mesh
Update(8)
WriteLine logFile, "done"
CloseFile logFile
End

; Appends quads of four vertices and two triangles. Each starts as a point, at one of two opposite corners of
; the space the particles use: the engine's bounds of the mesh then hold every place a particle is drawn, and
; unused quads cost no drawing.
Function AddQuads(surface, count)
	For q = 1 To count
		corner = 2 * (q Mod 2) - 1
		For k = 0 To 3
			v = AddVertex(surface, 6 * corner, 5 * corner, 10 + 4 * corner)
		Next
		AddTriangle surface, v - 3, v - 2, v - 1
		AddTriangle surface, v - 3, v - 1, v
	Next
End Function

; A particle that keeps its place, size and colour, drifting velocityX per update, fading by alphaChange.
Function Emit(surface, x#, y#, z#, red#, green#, blue#, alpha#, alphaChange#, size#, life#, velocityX#)
	AddParticle_tm(surface, x, y, z, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, velocityX, 0, 0, 0, 0, 0, red, green, blue, 0, 0, 0, 0, 0, alpha, alphaChange, size, 1, 0, life)
End Function

Function Update(n)
	WriteLine logFile, "update " + n + " " + UpdateParticle_tm()
End Function

Function SaveFrame(name$)
	RenderWorld
	Flip
	SaveBuffer FrontBuffer(), name$ + ".bmp"
	WriteLine logFile, "frame " + name$
End Function

; A quad of side 0.99 * size facing the camera, centred on (x, y, z).
Function Expect(x#, y#, z#, size#, red, green, blue, alpha)
	CameraProject camera, x, y, z
	centreX# = ProjectedX()
	centreY# = ProjectedY()
	CameraProject camera, x + 0.495 * size, y, z
	side# = 2 * (ProjectedX() - centreX)
	WriteLine logFile, "particle " + centreX + " " + centreY + " " + side + " " + red + " " + green + " " + blue + " " + alpha
End Function
