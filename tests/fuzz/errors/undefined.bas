GO TO @nowhere
