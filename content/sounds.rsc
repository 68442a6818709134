MNCL 3 data\sfx\menuclick.wav
MNOV 3 data\sfx\menutick.wav
MTCH 6 data\sfx\match.wav
NOMV 2 data\sfx\nomove.wav
WINL 1 data\sfx\winlevel.wav
FWST 4 data\sfx\fwstart.wav
FWEX 6 data\sfx\fwexplode.wav
