@nocolon PRINT
GO TO @x
