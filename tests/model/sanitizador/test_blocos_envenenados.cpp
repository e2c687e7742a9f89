// Built with the address sanitizer (the block code with it, the rest of the model as usual):
// the entities a read builds in a block are as visible to the sanitizer as heap ones. A field
// of a freed bar read, or a bar freed twice, is reported at that line.
#include "../ListasTeste.h"

#include <cstdio>

#include "C_BlocoEntidades.h"

#if !defined(__SANITIZE_ADDRESS__)
#error "this test program is built with -fsanitize=address"
#endif

// The toolkit and the model keep memory to the end of the process: leaks are not this
// program's question.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

// Reads a field of the entity as a caller that kept its address would.
template <class T> void Ler(const T* e, int (*campo)(const T&)) {
    std::printf("%d\n", campo(*e));
}

TEST_F(ListasTeste, BarraLidaLiberadaEnvenenada) {
    LerBarrasDeArquivo(4);
    CLinha* const barra = barras.Barra(1);
    CPonto* const no = barra->NoFinal;
    const S_DadosDimensionamento* const registro = barra->Dimensionamento.get();
    // Alive, every field reads (the control row).
    Ler<CLinha>(barra, [](const CLinha& b) { return int(b.Tipo); });
    Ler<CPonto>(no, [](const CPonto& p) { return int(p.X); });

    EXPECT_TRUE(barras.Liberar(1));
    EXPECT_DEATH(Ler<CLinha>(barra, [](const CLinha& b) { return int(b.Tipo); }), "use-after-poison");
    EXPECT_DEATH(Ler<S_DadosDimensionamento>(registro,
                                             [](const S_DadosDimensionamento& d) { return int(d.NumeroBarra); }),
                 "use-after-poison");
    EXPECT_DEATH(delete barra, "use-after-poison");
    // The node it ended on still lives in its block, and so do the other bars.
    Ler<CPonto>(no, [](const CPonto& p) { return int(p.X); });
    ASSERT_EQ(barras.Quantidade(), 3);
    EXPECT_EQ(barras.Barra(1)->NoInicial, no);

    // A node freed by its list, read through the address a bar kept.
    barras.Limpar();
    CPonto* const primeiro = nos.No(0);
    EXPECT_TRUE(nos.Liberar(0));
    EXPECT_DEATH(Ler<CPonto>(primeiro, [](const CPonto& p) { return int(p.X); }), "use-after-poison");
}

} // namespace
