@seventeen_chars_x: PRINT
