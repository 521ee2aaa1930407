// The solver of each kind, for solver.cpp: each takes a sample with at
// least two different letters.
#pragma once

#include "cipher_sample.h"
#include "solver.h"

// The cost of the sample deciphered by the key, as Solution reports it.
Solution scored(CipherKey key, const CipherSample& sample, const RussianModel& model);

// Caesar when `affine` is false; both alphabets tried.
Solution solveShift(const CipherSample& sample, const RussianModel& model, bool affine);
Solution solveVigenere(const CipherSample& sample, const RussianModel& model);
Solution solveSubstitution(const CipherSample& sample, const RussianModel& model,
                           const SolveOptions& options);
// The substitution that one climb reaches from a key of one alphabet (its
// deciphering map): a few letters of it exchanged read as Russian under
// the key too, and only a substitution's search finds them.
Solution solveSubstitutionNear(const CipherKey& key, const CipherSample& sample,
                               const RussianModel& model, const SolveOptions& options);
