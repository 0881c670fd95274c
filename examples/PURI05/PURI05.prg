# The program's entry in the catalog (the program table).
ProgramId = PURI05
Title = 设置采购系统参数
EnglishTitle = Set Purchasing System Parameters
ShortTitle = 采购参数
Subsystem = PUR
Kind = I
