MBYE Yes
MBNO No
MBOK OK
MBCA Cancel
BADV Adventure
BQCK Quick game
BUNE Unending
BAWD Awards
BUSR Change player
BFIN The ending
BOPT Options
BQIT Quit
BHLP Help
BMEN Menu
BACK Back
BPLY Play
MMNU Main menu
AGAI Play again
GOMA City map
HISC Hiscores
SLCT Select
NEWU New player
MBCC Continue
MBCN New game
URSA Not unlocked yet
URST Quick game and unending open up once you finish the first city. Play anyway?
MGAS Game in progress
TGAS You have a game in progress. Go on with it or start a new one?
MIVN No name
TIVN Please type a name for the new player.
MDPC Delete player
TDPC Delete this player and everything they have won?
GMAD Travel the ten cities, level by level.
GMQG Score all you can before time runs out.
GMUE Play on and on, with no clock at all.
GMAW See the awards you have won so far.
TQTM Leave the level
MQTM Leave this level? It will not count as done.
MQT2 Leave this game? Its score will be lost.
TCTI Connect
MCTI Connect to the internet to send your best score?
GAOV Game over
EQGM Time is up! Start another quick game?
GOMO No moves are left on the board. Try this level again?
GOTI The clock ran out. Try this level again?
HLPM Help
TUT0 Swap two blocks that touch corners to line up three or more of one kind. Lined-up blocks clear, and the clock gets some time back.
TUTC Clear the blocks each city asks for, shown on the left, before the clock at the top reaches the end. Hover over a special block to learn what it does.
TUTT Hurry, the clock is nearly out!
SPT0 Blast block: clears the blocks around it.
SPT1 Kind block: clears all of its kind.
SPT2 Wild block: matches blocks of any kind.
SPT3 Score block: match it for more points.
SPT4 Clock block: match it for extra time.
SPT5 Fixed block: it never falls or moves.
SMSC Score:
SMTB Time bonus:
SBST Best score: 
SHSC A new best score!
CPLW Please wait...
CCTS Could not reach the server. Please try again later.
CSSU Your score has been sent.
CUSE The server sent an answer we did not expect.
URLS http://scores.kestrova.invalid/submit
TFRS First city done
MFRS You finished the first city! Quick game and unending are open to you now.
MHLP Click a lit level to choose it, then press Play. A double click starts it at once.
MPND This level is still locked. Finish the ones before it first.
MGIF Every level is done. Well played!
MGF2 Play any level again to beat your best.
MNOS Point at a level to see how it went.
MNS2 Lit levels are open to play.
MNAY Locked: finish the levels before it.
MCTS Open: double click to play it.
MBST Your best: 
MDBL Chosen: press Play to play it again.
AT31 Over 
AT32  matches of three
AT41 Over 
AT42  matches of four
AT51 Over 
AT52  matches of five or more
ATC1 Over 
ATC2  combos
ATD1 Over 
ATD2  blocks cleared
ATA1 Played for 
ATA2  minutes
ATH1 Played for 
ATH2  hours
AWGT Won on 
AWR1 Make matches of three to win this.
AWR2 Make matches of four to win this.
AWR3 Make matches of five to win this.
AWR4 Chain combos to win this.
AWR5 Clear many blocks to win this.
AWR6 Keep playing to win this.
AWN1 Point at an award to see it.
AWNS Play well to win all eighteen.
TAWR Awards
MAWR No awards won yet. Play on and they will come!
TD3A Restart needed
MD3A Turning 3D acceleration off takes effect when the game starts again. Turn it off?
T3AU No 3D acceleration
M3AU 3D acceleration is not available on this computer.
CFUP Updates
URLV http://update.kestrova.invalid/version
TEND Congratulations!
MEND You have finished all one hundred levels. Thank you for playing!
