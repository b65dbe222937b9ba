.lib "sparkbank.dll"
CreateBank_tm%(surface%, vertexCount%, viewer%)
AddBank_tm%(surface%, quadCount%)
DeleteBank_tm%(surface%)
AddParticle_tm%(surface%, startX#, startY#, startZ#, pitchDegrees#, yawDegrees#, speedX#, speedY#, speedZ#, speedMultiplierX#, speedMultiplierY#, speedMultiplierZ#, pitchRate#, yawRate#, pitchRateChange#, yawRateChange#, velocityX#, velocityY#, velocityZ#, accelerationX#, accelerationY#, accelerationZ#, red#, green#, blue#, redChange#, greenChange#, blueChange#, rollDegrees#, rollChangeDegrees#, alpha#, alphaChange#, size#, sizeMultiplier#, growthMode%, life#)
UpdateParticle_tm%()
