@here: PRINT
GO TO @nowhere
