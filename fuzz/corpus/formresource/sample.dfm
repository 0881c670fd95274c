object Root: TComponent
  Tag = 12
  object Child: TComponent
    Tag = -3
  end
  inherited Missing: TComponent
  end
end
